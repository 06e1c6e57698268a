# The row types: one header per table, written by tools/rowgen from the schema (see
# src/core/db/rows.h). The table names are read here so that every header is a declared output
# (a schema change re-runs CMake, then rowgen, and rebuilds only the code using a changed header;
# rowgen leaves unchanged headers alone).
set(VT_ROWS_DIR ${CMAKE_BINARY_DIR}/generated/rows)
file(GLOB VT_GAME_SCHEMA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/schema/game/*.sql)
set(VT_REPORT_SCHEMA ${CMAKE_SOURCE_DIR}/data/schema/report.sql)
file(GLOB VT_RULES_CSV CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/rules/*.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VT_GAME_SCHEMA} ${VT_REPORT_SCHEMA})

function(vt_schema_tables out)
  set(names "")
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "^[ \t]*CREATE[ \t]+TABLE")
    foreach(l ${lines})
      string(REGEX REPLACE "^[ \t]*CREATE[ \t]+TABLE[ \t]+(IF[ \t]+NOT[ \t]+EXISTS[ \t]+)?\"?([A-Za-z0-9_]+).*" "\\2" n "${l}")
      list(APPEND names ${n})
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

vt_schema_tables(game_tables ${VT_GAME_SCHEMA})
vt_schema_tables(report_tables ${VT_REPORT_SCHEMA})
set(VT_ROW_HEADERS ${VT_ROWS_DIR}/row/ids.h ${VT_ROWS_DIR}/row/rules.h)
foreach(t ${game_tables})
  list(APPEND VT_ROW_HEADERS ${VT_ROWS_DIR}/row/${t}.h)
endforeach()
foreach(t ${report_tables})
  list(APPEND VT_ROW_HEADERS ${VT_ROWS_DIR}/row/report/${t}.h)
endforeach()

add_executable(rowgen ${CMAKE_SOURCE_DIR}/tools/rowgen/rowgen.cpp)
vt_autogen_as_needed(rowgen)
target_link_libraries(rowgen PRIVATE PkgConfig::SQLCIPHER)
add_custom_command(
  OUTPUT ${VT_ROWS_DIR}/rows.stamp ${VT_ROW_HEADERS}
  COMMAND rowgen ${VT_ROWS_DIR} ${VT_GAME_SCHEMA} --report ${VT_REPORT_SCHEMA}
          --rules ${CMAKE_SOURCE_DIR}/data/rules
  COMMAND ${CMAKE_COMMAND} -E touch ${VT_ROWS_DIR}/rows.stamp
  DEPENDS rowgen ${VT_GAME_SCHEMA} ${VT_REPORT_SCHEMA} ${VT_RULES_CSV}
  COMMENT "Writing the row types from the schema"
  VERBATIM)
add_custom_target(vt_rowgen DEPENDS ${VT_ROWS_DIR}/rows.stamp)
