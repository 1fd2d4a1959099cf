# The demo liquid-cooler list "LiqCoolers/LiqCoolers/Main.DCList" from its readable source and the
# placeholder drawing "LiqCoolers/Drawings/None.pdf"; the designs take their fan records from the
# fan catalogue written by fans.cmake.
set(LIQCOOLER_LIST ${COOLSEL_DATA_DIR}/LiqCoolers/LiqCoolers/Main.DCList)
add_custom_command(OUTPUT ${LIQCOOLER_LIST} ${COOLSEL_DATA_DIR}/LiqCoolers/Drawings/None.pdf
  COMMAND coolsel-datagen liqcoolers ${CMAKE_CURRENT_SOURCE_DIR}/liqcoolers/liqcoolers.json ${LIQCOOLER_LIST}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/liqcoolers/liqcoolers.json ${COOLSEL_DATA_DIR}/Fans.dcdat
  COMMENT "Writing the demo liquid-cooler list Main.DCList")
list(APPEND DATA_OUTPUTS ${LIQCOOLER_LIST} ${COOLSEL_DATA_DIR}/LiqCoolers/Drawings/None.pdf)
