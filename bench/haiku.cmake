# One whole composition on the default data file and on a generated data file
# of a million words.
add_executable(haiku_bench ${CMAKE_CURRENT_SOURCE_DIR}/haiku_bench.cc)
target_link_libraries(haiku_bench PRIVATE wadorimina_haiku_core wadorimina_store
                      benchmark::benchmark)
target_compile_definitions(haiku_bench PRIVATE
  WADORIMINA_DEFAULT_DATA="${CMAKE_BINARY_DIR}/PALODT.MDB")
add_dependencies(haiku_bench default_data_file)
