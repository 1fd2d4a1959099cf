# The demo catalogue of direct-expansion air coolers "DirectCoolers/Length.dat" +
# "Coolertable.dat" with its drawings, pictures and series descriptions, from the readable table
# in aircoolers/, and the same catalogue as the database table "kelvoracoolers" (Coolers.sqlite) that
# the window's cache refresh reads.
set(AIRCOOLER_TABLE ${COOLSEL_DATA_DIR}/DirectCoolers/Coolertable.dat)
add_custom_command(OUTPUT ${AIRCOOLER_TABLE} ${COOLSEL_DATA_DIR}/DirectCoolers/Length.dat
    ${COOLSEL_DATA_DIR}/DirectCoolers/Drawings/None.pdf ${COOLSEL_DATA_DIR}/Coolers.sqlite
  COMMAND coolsel-datagen aircoolers ${CMAKE_CURRENT_SOURCE_DIR}/aircoolers/aircoolers.json ${AIRCOOLER_TABLE}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/aircoolers/aircoolers.json
  COMMENT "Writing the demo air-cooler catalogue Length.dat and Coolertable.dat")
list(APPEND DATA_OUTPUTS ${AIRCOOLER_TABLE} ${COOLSEL_DATA_DIR}/DirectCoolers/Length.dat
  ${COOLSEL_DATA_DIR}/DirectCoolers/Drawings/None.pdf ${COOLSEL_DATA_DIR}/Coolers.sqlite)
