# The refrigerant files: every folder data-src/refrigerants/NAME holds the workbook NAME.xlsx,
# which the program's importer turns into Refdata/massNAME.ref of the data root.
file(GLOB REFRIGERANT_BOOKS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/refrigerants/*/*.xlsx)
foreach(book IN LISTS REFRIGERANT_BOOKS)
  get_filename_component(name ${book} NAME_WE)
  set(out "${COOLSEL_DATA_DIR}/Refdata/mass${name}.ref")
  add_custom_command(OUTPUT "${out}"
    COMMAND coolsel-datagen refrigerants "${book}" "${out}"
    DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} "${book}"
    COMMENT "Importing the refrigerant ${name}"
    VERBATIM)
  list(APPEND DATA_OUTPUTS "${out}")
endforeach()
