# The shiritori game: rules, word choice and turn flow, then its screen.
wadorimina_add_test(shiritori_game_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tail_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/word_choice_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/game_test.cc
  LIBS wadorimina_shiritori_core)

if(TARGET wadorimina_shiritori)
  wadorimina_add_test(shiritori_screen_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/shiri_screen_test.cc
    LIBS wadorimina_qt_test_main wadorimina_shiritori wadorimina_shell_scripted
         Qt6::Test)
endif()
