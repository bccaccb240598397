# The shiritori rule screens. The form values and their checks are plain C++;
# the screens add the widgets.
add_library(wadorimina_shiritori_rules_form rules_form.cc)
target_include_directories(wadorimina_shiritori_rules_form
                           PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(wadorimina_shiritori_rules_form PUBLIC wadorimina_store)

add_library(wadorimina_shiritori_rules rule_screens.cc rule_screens.h)
target_link_libraries(wadorimina_shiritori_rules
  PUBLIC wadorimina_shiritori_rules_form wadorimina_shell wadorimina_reading
         Qt6::Widgets)
set_property(GLOBAL APPEND PROPERTY WADORIMINA_SCREEN_LIBS wadorimina_shiritori_rules)
