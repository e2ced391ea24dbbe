# The development service's live page, tested in headless Chromium driven by ChromeDriver
# (tests/browser). It skips with a message when either is missing; scripts/setup installs both.
if(PG_BUILD_TESTS AND TARGET plonko-devserver AND TARGET plonko-gurbit)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME devserver_page_browser
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/browser/devserver_page_test.py
                     --devserver $<TARGET_FILE:plonko-devserver> --game $<TARGET_FILE:plonko-gurbit>
                     --shots ${CMAKE_BINARY_DIR}/shots)
    set_tests_properties(devserver_page_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endif()
endif()
