# Fails when the program names a window-system library among the ones it
# links (readelf's NEEDED entries): velmora-record must run where there is no
# display. Run by CTest with -DBINARY=<program>.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND readelf -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${BINARY} failed")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed MATCHES "libEGL")
  message(FATAL_ERROR "${BINARY} does not link EGL: the list read is not its own (${needed})")
endif()
string(REGEX MATCHALL "lib(glut|GLX|GL\\.|X11|xcb|Xext)[^]]*" window "${needed}")
if(window)
  message(FATAL_ERROR "${BINARY} links the window system: ${window}")
endif()
message(STATUS "${BINARY} links ${needed}")
