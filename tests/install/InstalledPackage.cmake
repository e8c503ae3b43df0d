# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=...
#       -DPKG_CONFIG=... -DSAMPLE=<plan> -P InstalledPackage.cmake
# Installs the library's components from BUILD_DIR, moves the prefix (the package must be
# relocatable), builds examples/alarm-host against it with find_package and with
# pkg-config, and runs both self tests on SAMPLE.
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR GENERATOR CXX PKG_CONFIG SAMPLE LIBDIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# Fails when one of the files names a place of the source or the build tree (or the
# prefix the package was installed to before it moved).
function(expect_no_tree_paths what)
  foreach(file ${ARGN})
    file(READ ${file} text)
    foreach(tree ${SOURCE_DIR}/src ${SOURCE_DIR}/include ${BUILD_DIR}/src
        ${BUILD_DIR}/include ${BUILD_DIR}/lib ${WORK_DIR}/staged)
      string(FIND "${text}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${what} ${file} refers to ${tree}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(staged ${WORK_DIR}/staged)
set(prefix ${WORK_DIR}/prefix)
foreach(component library development)
  run("installing the ${component} component" ${CMAKE_COMMAND} --install ${BUILD_DIR}
    --prefix ${staged} --component ${component})
endforeach()
file(RENAME ${staged} ${prefix})

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
string(REPLACE ";" "\n  " listing "${installed}")
message(STATUS "Installed:\n  ${listing}")
# Every public header of the source tree and the configured version header.
file(GLOB public_headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/include/molvex/*.h)
foreach(expected ${public_headers} include/molvex/PlanVersion.h)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "${expected} is not installed")
  endif()
endforeach()
file(GLOB_RECURSE package_files ${prefix}/*.cmake ${prefix}/*.pc ${prefix}/*.h)
expect_no_tree_paths("The installed" ${package_files})

# A host with nothing but the prefix: its own build folder, no package registry.
set(host_build ${WORK_DIR}/alarm-host)
run("configuring examples/alarm-host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/alarm-host
  -B ${host_build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
file(STRINGS ${host_build}/CMakeCache.txt found REGEX "^MolvexPlan_DIR:")
if(NOT found STREQUAL "MolvexPlan_DIR:PATH=${prefix}/${LIBDIR}/cmake/MolvexPlan")
  message(FATAL_ERROR "examples/alarm-host found another MolvexPlan: ${found}")
endif()
run("building examples/alarm-host" ${CMAKE_COMMAND} --build ${host_build})
# Its include folders, resolved: none inside the source tree or the build (the scratch
# prefix aside).
file(READ ${host_build}/compile_commands.json commands)
string(REGEX MATCHALL "(-I|-isystem )[^ \"]+" includes "${commands}")
foreach(flag ${includes})
  string(REGEX REPLACE "^(-I|-isystem )" "" dir "${flag}")
  get_filename_component(dir "${dir}" REALPATH BASE_DIR ${host_build})
  foreach(tree ${SOURCE_DIR} ${BUILD_DIR})
    string(FIND "${dir}/" "${tree}/" in_tree)
    string(FIND "${dir}/" "${WORK_DIR}/" in_work)
    if(in_tree EQUAL 0 AND NOT in_work EQUAL 0)
      message(FATAL_ERROR "examples/alarm-host is compiled with ${flag}, inside ${tree}")
    endif()
  endforeach()
endforeach()
run("the CMake-built alarm-host self test" ${host_build}/alarm-host --self-test ${SAMPLE})
message(STATUS "${run_output}")
if(NOT run_output MATCHES "clicked 'Table' \\(Ellipse, ID 202")
  message(FATAL_ERROR "alarm-host did not report the click on the table: ${run_output}")
endif()

# The same host through pkg-config alone, as a Makefile would build it.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run("pkg-config" ${PKG_CONFIG} --cflags --libs molvexplan)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
set(own_headers FALSE)
foreach(flag ${flags})
  if(flag MATCHES "^-I(.*)")
    get_filename_component(dir "${CMAKE_MATCH_1}" REALPATH)
    if(dir STREQUAL "${prefix}/include")
      set(own_headers TRUE)
    endif()
  endif()
endforeach()
if(NOT own_headers)
  message(FATAL_ERROR "pkg-config does not give the moved prefix's headers: ${flags}")
endif()
set(host_pc ${WORK_DIR}/alarm-host-pc)
run("compiling alarm-host with pkg-config's flags" ${CXX} -std=c++17 -fPIC
  ${SOURCE_DIR}/examples/alarm-host/main.cpp -o ${host_pc} ${flags}
  -Wl,-rpath,${prefix}/${LIBDIR})
run("the pkg-config-built alarm-host self test" ${host_pc} --self-test ${SAMPLE})
message(STATUS "${run_output}")
