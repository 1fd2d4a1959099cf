# The demo dry-cooler list "DryCoolers/Drycoolers/Main.DCList" and its drawings (one per design
# and "None.pdf" in DryCoolers/Drawings) from the readable source; the designs take their fan
# records from the fan catalogue written above.
set(DRYCOOLER_LIST ${COOLSEL_DATA_DIR}/DryCoolers/Drycoolers/Main.DCList)
add_custom_command(OUTPUT ${DRYCOOLER_LIST} ${COOLSEL_DATA_DIR}/DryCoolers/Drawings/None.pdf
  COMMAND coolsel-datagen drycoolers ${CMAKE_CURRENT_SOURCE_DIR}/drycoolers/drycoolers.json ${DRYCOOLER_LIST}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/drycoolers/drycoolers.json ${COOLSEL_DATA_DIR}/Fans.dcdat
  COMMENT "Writing the demo dry-cooler list Main.DCList and its drawings")
list(APPEND DATA_OUTPUTS ${DRYCOOLER_LIST} ${COOLSEL_DATA_DIR}/DryCoolers/Drawings/None.pdf)
