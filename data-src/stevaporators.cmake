# The demo shell-and-tube evaporator list "STEvaparators/STEvaparators/Main.STEvList" and its
# drawings (one per design and "None.pdf" in STEvaparators/Drawings) from the readable source.
set(STEVAPORATOR_LIST ${COOLSEL_DATA_DIR}/STEvaparators/STEvaparators/Main.STEvList)
add_custom_command(OUTPUT ${STEVAPORATOR_LIST} ${COOLSEL_DATA_DIR}/STEvaparators/Drawings/None.pdf
  COMMAND coolsel-datagen stevaporators ${CMAKE_CURRENT_SOURCE_DIR}/stevaporators/stevaporators.json ${STEVAPORATOR_LIST}
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/stevaporators/stevaporators.json
  COMMENT "Writing the demo shell-and-tube evaporator list Main.STEvList and its drawings")
list(APPEND DATA_OUTPUTS ${STEVAPORATOR_LIST} ${COOLSEL_DATA_DIR}/STEvaparators/Drawings/None.pdf)
