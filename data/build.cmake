# Shipped engineering data. duvalon_datagen (tools/datagen) reads the tables of
# data/tables/ and writes the binary files into the program folder; the list of files
# comes from data/tables/manifest.csv (second column).
set(DUVALON_DATA_TABLES ${CMAKE_CURRENT_LIST_DIR}/tables)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DUVALON_DATA_TABLES}/manifest.csv)
file(GLOB duvalon_data_csvs CONFIGURE_DEPENDS ${DUVALON_DATA_TABLES}/*.csv)

file(STRINGS ${DUVALON_DATA_TABLES}/manifest.csv duvalon_manifest_lines)
list(REMOVE_AT duvalon_manifest_lines 0)
set(duvalon_data_outputs)
foreach(line IN LISTS duvalon_manifest_lines)
  if(line MATCHES "^[^,]*,([^,]+),")
    list(APPEND duvalon_data_outputs ${DUVALON_PROGRAM_DIR}/${CMAKE_MATCH_1})
  endif()
endforeach()
# The list of the shipped files, written beside them (programs seed a program folder from it).
list(APPEND duvalon_data_outputs ${DUVALON_PROGRAM_DIR}/Shipped.lst)

add_custom_command(
  OUTPUT ${duvalon_data_outputs}
  COMMAND duvalon_datagen ${DUVALON_DATA_TABLES} ${DUVALON_PROGRAM_DIR}
  DEPENDS duvalon_datagen ${duvalon_data_csvs}
  COMMENT "Writing the shipped data tables into the program folder"
  VERBATIM)
add_custom_target(duvalon_data ALL DEPENDS ${duvalon_data_outputs})
