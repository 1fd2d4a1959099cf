# Demo climates "climates/<name>.csv" from the stations' monthly normals in data-src/climates.
file(GLOB CLIMATE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/climates/*.csv)
foreach(src IN LISTS CLIMATE_SOURCES)
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${COOLSEL_DATA_DIR}/climates/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COOLSEL_DATA_DIR}/climates
    COMMAND coolsel-datagen climate ${src} ${COOLSEL_DATA_DIR}/climates/${name}
    DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${src}
    COMMENT "Writing the demo climate ${name}")
  list(APPEND DATA_OUTPUTS ${COOLSEL_DATA_DIR}/climates/${name})
endforeach()
