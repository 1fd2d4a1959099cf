# The demo condenser list "CNdensers/Condensers/Main.CNList" and the placeholder drawing
# "CNdensers/Drawings/None.pdf" from the readable source; the designs take their fan records
# from the fan catalogue written by fans.cmake.
set(CONDENSER_LIST ${COOLSEL_DATA_DIR}/CNdensers/Condensers/Main.CNList)
add_custom_command(OUTPUT ${CONDENSER_LIST} ${COOLSEL_DATA_DIR}/CNdensers/Drawings/None.pdf
  COMMAND coolsel-datagen condensers ${CMAKE_CURRENT_SOURCE_DIR}/condensers/condensers.json ${CONDENSER_LIST}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/condensers/condensers.json ${COOLSEL_DATA_DIR}/Fans.dcdat
  COMMENT "Writing the demo condenser list Main.CNList")
list(APPEND DATA_OUTPUTS ${CONDENSER_LIST} ${COOLSEL_DATA_DIR}/CNdensers/Drawings/None.pdf)
