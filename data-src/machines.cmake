# The machine module's demo tree "KelvoraSelect/": the refrigerant tables from the CoolProp
# worksheets of data-src/refrigerants, then (from machines/machines.json and those tables) the
# compressor files, the condenser catalogue, the unit lists, the price lists "Pricedata/mashine<N>.dat",
# the placeholders and the technical-data database TD.sqlite of the data root.
set(MACHINE_DIR ${COOLSEL_DATA_DIR}/KelvoraSelect)
set(MACHINE_TABLES)
# Every price list number has demo unit lists.
set(MACHINE_PRICES)
foreach(n RANGE 1 44)
  list(APPEND MACHINE_PRICES ${MACHINE_DIR}/Pricedata/mashine${n}.dat)
endforeach()
foreach(pair "R404A:404a" "R22:22" "R407C:407c" "R134a:134a" "R410A:410a")
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 ref)
  list(GET parts 1 suffix)
  set(out ${MACHINE_DIR}/mass${suffix}.dat)
  add_custom_command(OUTPUT ${out}
    COMMAND coolsel-datagen machinetable ${CMAKE_CURRENT_SOURCE_DIR}/refrigerants/${ref}/sheet1.csv ${out}
    DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/refrigerants/${ref}/sheet1.csv
            ${CMAKE_CURRENT_SOURCE_DIR}/refrigerants/${ref}/sheet2.csv
    COMMENT "Writing the machine refrigerant table mass${suffix}.dat")
  list(APPEND MACHINE_TABLES ${out})
endforeach()
add_custom_command(OUTPUT ${MACHINE_DIR}/condensators.dat ${MACHINE_DIR}/bock.dat ${MACHINE_DIR}/bitzer.dat
                          ${MACHINE_DIR}/dwmcopeland.dat ${COOLSEL_DATA_DIR}/TD.sqlite
                          ${MACHINE_DIR}/images/None.jpg ${MACHINE_PRICES}
  COMMAND coolsel-datagen machines ${CMAKE_CURRENT_SOURCE_DIR}/machines/machines.json ${MACHINE_DIR}/condensators.dat
  DEPENDS coolsel-datagen ${COOLSEL_TOOL_MODULES} ${CMAKE_CURRENT_SOURCE_DIR}/machines/machines.json ${MACHINE_TABLES}
  COMMENT "Writing the demo compressors, condensers and unit lists of KelvoraSelect")
list(APPEND DATA_OUTPUTS ${MACHINE_TABLES} ${MACHINE_DIR}/condensators.dat ${MACHINE_DIR}/bock.dat
     ${MACHINE_DIR}/bitzer.dat ${MACHINE_DIR}/dwmcopeland.dat ${COOLSEL_DATA_DIR}/TD.sqlite
     ${MACHINE_DIR}/images/None.jpg ${MACHINE_PRICES})
# The standalone unit selector reads its technical data from its own data folder.
add_custom_command(OUTPUT ${MACHINE_DIR}/TD.sqlite
  COMMAND ${CMAKE_COMMAND} -E copy ${COOLSEL_DATA_DIR}/TD.sqlite ${MACHINE_DIR}/TD.sqlite
  DEPENDS ${COOLSEL_DATA_DIR}/TD.sqlite
  COMMENT "Copying TD.sqlite into KelvoraSelect for unitsel")
list(APPEND DATA_OUTPUTS ${MACHINE_DIR}/TD.sqlite)
