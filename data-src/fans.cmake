# The fan catalogue "Fans.dcdat" from its readable source.
add_custom_command(OUTPUT ${COOLSEL_DATA_DIR}/Fans.dcdat
  COMMAND coolsel-datagen fans ${CMAKE_CURRENT_SOURCE_DIR}/fans/fans.json ${COOLSEL_DATA_DIR}/Fans.dcdat
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/fans/fans.json
  COMMENT "Writing the fan catalogue Fans.dcdat")
list(APPEND DATA_OUTPUTS ${COOLSEL_DATA_DIR}/Fans.dcdat)
