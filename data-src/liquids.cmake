# The liquid catalogue: every liquid of data-src/liquids as one record, in the manifest's order.
file(GLOB LIQUID_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/liquids/*.json)
add_custom_command(OUTPUT ${COOLSEL_DATA_DIR}/LiqsProperty.dcdat
  COMMAND coolsel-datagen liquids ${CMAKE_CURRENT_SOURCE_DIR}/liquids/catalogue.json ${COOLSEL_DATA_DIR}/LiqsProperty.dcdat
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${LIQUID_SOURCES})
list(APPEND DATA_OUTPUTS ${COOLSEL_DATA_DIR}/LiqsProperty.dcdat)
