# The Windows tests run under Wine in one private session (an Xvfb and a
# wine server, tests/win32/wine_session) that a setup test starts and a
# cleanup test stops. One test at a time: they share the display and its
# keyboard focus.

set(QUENTRO_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
add_test(NAME wine.session.start
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_session start ${QUENTRO_WINE_SESSION})
add_test(NAME wine.session.stop
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_session stop ${QUENTRO_WINE_SESSION})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

function(quentro_wine_test name)
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED wine
    RESOURCE_LOCK wine
    ENVIRONMENT "QUENTRO_WINE_SESSION=${QUENTRO_WINE_SESSION}"
    TIMEOUT 180)
endfunction()
