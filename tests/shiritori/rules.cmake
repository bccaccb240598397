wadorimina_add_test(shiritori_rules_form_test
  SOURCES rules_form_test.cc
  LIBS wadorimina_shiritori_rules_form)
