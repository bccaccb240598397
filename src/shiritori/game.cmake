# The game's rules, word choice, history and turn flow: plain C++, no widgets.
add_library(wadorimina_shiritori_core tail.cc word_choice.cc game.cc)
target_include_directories(wadorimina_shiritori_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(wadorimina_shiritori_core
  PUBLIC wadorimina_store wadorimina_shell_core wadorimina_reading)

# The screen frmShiri over the flow; needs the shell's screen runtime.
if(TARGET wadorimina_shell)
  add_library(wadorimina_shiritori shiri_screen.cc shiri_screen.h)
  target_link_libraries(wadorimina_shiritori
    PUBLIC wadorimina_shiritori_core wadorimina_shell Qt6::Widgets)
  set_property(GLOBAL APPEND PROPERTY WADORIMINA_SCREEN_LIBS wadorimina_shiritori)
endif()
