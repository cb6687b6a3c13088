# Most of a debug compile is parsing the same standard library and glm headers again. A cold build
# (a fresh machine, as in CI) compiles them once into a header that every target reuses. Warm
# builds leave this off: ccache serves them better, and a compiled header differs from one build
# tree to the next, which would defeat the cache shared between trees.
set(RICKSHAW_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map>
  <memory> <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
  <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

file(WRITE ${PROJECT_BINARY_DIR}/rickshaw_pch.cpp "")
add_library(rickshaw_pch STATIC ${PROJECT_BINARY_DIR}/rickshaw_pch.cpp)
target_link_libraries(rickshaw_pch PRIVATE rickshaw_warnings glm::glm)
target_precompile_headers(rickshaw_pch PRIVATE ${RICKSHAW_COMMON_HEADERS})
add_library(rickshaw_test_pch STATIC ${PROJECT_BINARY_DIR}/rickshaw_pch.cpp)
target_link_libraries(rickshaw_test_pch PRIVATE rickshaw_warnings glm::glm GTest::gtest)
target_precompile_headers(rickshaw_test_pch PRIVATE ${RICKSHAW_COMMON_HEADERS} <gtest/gtest.h>)

function(rickshaw_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rickshaw_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every library and program of the tree reuses one of the two: the tests' adds GoogleTest.
function(rickshaw_reuse_common_headers)
  rickshaw_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^rickshaw(_test)?_pch$" OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM rickshaw_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM rickshaw_pch)
    endif()
  endforeach()
endfunction()
