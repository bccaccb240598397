# The computer's shiritori reply on the default data file and on a generated
# vocabulary of a million words, beside a draw that reads every matching row.
add_executable(shiritori_bench ${CMAKE_CURRENT_LIST_DIR}/shiritori_bench.cc)
target_link_libraries(shiritori_bench PRIVATE wadorimina_shiritori_core
                      benchmark::benchmark)
target_compile_definitions(shiritori_bench PRIVATE
  WADORIMINA_DEFAULT_DATA="${CMAKE_BINARY_DIR}/PALODT.MDB")
add_dependencies(shiritori_bench default_data_file)
