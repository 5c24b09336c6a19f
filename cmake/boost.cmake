# Boost is used for its headers only (String Algorithms, LexicalCast).
add_library(boost_headers INTERFACE)
# The counters of the analysis batch file are plain digits in the classic
# locale, which the program never changes: lexical_cast need not build a
# locale for each.
target_compile_definitions(boost_headers INTERFACE BOOST_LEXICAL_CAST_ASSUME_C_LOCALE)

if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  # The cross compiler must not see the host's /usr/include as a whole: give it
  # a folder that holds nothing but a link to the Boost headers.
  set(BRENNHOLTZGATE_BOOST_HEADERS /usr/include/boost CACHE PATH
      "The host's boost/ header folder, used by the cross build")
  if(NOT EXISTS ${BRENNHOLTZGATE_BOOST_HEADERS}/lexical_cast.hpp)
    message(FATAL_ERROR "Boost headers not found in ${BRENNHOLTZGATE_BOOST_HEADERS}")
  endif()
  set(boost_link_root ${CMAKE_BINARY_DIR}/boost-only)
  file(MAKE_DIRECTORY ${boost_link_root})
  file(CREATE_LINK ${BRENNHOLTZGATE_BOOST_HEADERS} ${boost_link_root}/boost SYMBOLIC)
  # For C++ only, as the library's own folder: windres would hand it to a
  # shell.
  target_include_directories(boost_headers SYSTEM
                             INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${boost_link_root}>)
else()
  # The package Boost installs itself (Debian 12, vcpkg), not CMake's own
  # FindBoost, which current CMake warns about (policy CMP0167).
  find_package(Boost 1.66 REQUIRED CONFIG)
  target_link_libraries(boost_headers INTERFACE Boost::headers)
endif()
