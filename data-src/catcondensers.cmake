# The demo catalogue of air-cooled condensers "condensers/condensers.dat" with its drawings,
# pictures and series descriptions, from the readable table in catcondensers/.
set(CATCONDENSER_FILE ${COOLSEL_DATA_DIR}/condensers/condensers.dat)
add_custom_command(OUTPUT ${CATCONDENSER_FILE} ${COOLSEL_DATA_DIR}/condensers/Drawings/None.pdf
  COMMAND coolsel-datagen catcondensers ${CMAKE_CURRENT_SOURCE_DIR}/catcondensers/catcondensers.json ${CATCONDENSER_FILE}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/catcondensers/catcondensers.json
  COMMENT "Writing the demo condenser catalogue condensers.dat")
list(APPEND DATA_OUTPUTS ${CATCONDENSER_FILE} ${COOLSEL_DATA_DIR}/condensers/Drawings/None.pdf)
