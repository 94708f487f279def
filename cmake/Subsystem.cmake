# dat2vlb_subsystem(NAME DEPS...)
# Builds the library dat2vlb_NAME from every .cpp file of the calling folder.
# A folder that has no sources yet gives an interface library, so that the
# dependency graph can be written down before the code exists.
function(dat2vlb_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target dat2vlb_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/include")
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/include")
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# dat2vlb_test_suite(NAME DEPS...)
# One GoogleTest executable NAME_tests from every .cpp file of the calling folder.
function(dat2vlb_test_suite name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} dat2vlb_test_support GTest::gtest GTest::gtest_main)
  # A cross-built suite lists its tests when ctest runs (under the emulator,
  # e.g. Wine), so that building needs no emulator.
  if(CMAKE_CROSSCOMPILING)
    set(discovery_mode PRE_TEST)
  else()
    set(discovery_mode POST_BUILD)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery_mode} PROPERTIES LABELS ${name})
endfunction()
