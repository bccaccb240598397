wadorimina_add_test(shiritori_rules_form_test
  SOURCES rules_form_test.cc
  LIBS wadorimina_shiritori_rules_form)

wadorimina_add_test(shiritori_rule_screens_test
  SOURCES rule_screens_test.cc
  LIBS wadorimina_qt_test_main wadorimina_shiritori_rules
       wadorimina_shell_scripted Qt6::Test)
