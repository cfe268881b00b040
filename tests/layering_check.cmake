# Fails when a file of src/ includes a header of a folder above its own, or of
# another folder on its own level: the layers run bottom to top as below, and
# src/CMakeLists.txt links them in the same order. One include is allowed
# against the order: the move choice of the board reads the piece record of
# the armies. Also fails when the camera, the drawing or the frame reach the
# window system other than through state/window_system.h: no freeglut, GLX,
# EGL or Xlib header and no header of platform/ there, so that velmora-record
# links them with its offscreen side; and when the match's logic, which
# velmora-sim runs, names OpenGL, GLU, EGL, a window system, or render/ and
# camera/, which are on OpenGL; and the same of the league, above the
# simulator. Run by CTest with -DSRC_DIR=<src>.
cmake_minimum_required(VERSION 3.25)
get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

# Folder and level, bottom to top.
set(levels
    state 0
    board 1
    armies 2
    camera 3
    platform 3
    player 3
    render 4
    match 5
    sim 6
    league 7
    frame 8
    input 9
    record 10
    app 11)
set(allowed "board/move_choice.cpp -> armies/armies.h")
set(behind_the_seam camera render match sim league frame)
set(window_system_header "#[ \t]*include[ \t]*[<\"](GL/freeglut|GL/glut|GL/glx|EGL/|X11/|platform/)")
set(without_opengl player match sim league)
set(opengl_header "#[ \t]*include[ \t]*[<\"](GL/|GLES|EGL/|X11/|xcb/|glut|freeglut|platform/|render/|camera/)")

function(level_of folder result)
  list(FIND levels ${folder} at)
  if(at EQUAL -1)
    set(${result} "" PARENT_SCOPE)
  else()
    math(EXPR at "${at} + 1")
    list(GET levels ${at} level)
    set(${result} ${level} PARENT_SCOPE)
  endif()
endfunction()

# Adds to `problems` every include line of the file that matches `pattern`.
macro(forbid_includes file pattern why)
  file(STRINGS ${SRC_DIR}/${file} forbidden_lines REGEX "${pattern}")
  foreach(line IN LISTS forbidden_lines)
    string(APPEND problems "  ${file} ${why}: ${line}\n")
  endforeach()
endmacro()

file(GLOB_RECURSE files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
set(problems "")
set(checked 0)
set(exceptions_used 0)
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*" "" folder ${file})
  level_of(${folder} own)
  if(own STREQUAL "")
    string(APPEND problems "  ${file}: the folder ${folder} has no level\n")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  if(folder IN_LIST behind_the_seam)
    forbid_includes(${file} "${window_system_header}" "reaches the window system past its seam")
  endif()
  if(folder IN_LIST without_opengl)
    forbid_includes(${file} "${opengl_header}" "is the match's logic, without OpenGL")
  endif()
  file(STRINGS ${SRC_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"(([a-z_]+)/[^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    set(target ${CMAKE_MATCH_2})
    if(target STREQUAL folder)
      continue()
    endif()
    level_of(${target} theirs)
    if(theirs STREQUAL "")
      string(APPEND problems "  ${file}: includes ${header}, outside the layers\n")
    elseif(NOT theirs LESS own)
      if("${file} -> ${header}" IN_LIST allowed)
        math(EXPR exceptions_used "${exceptions_used} + 1")
      else()
        string(APPEND problems "  ${file} (${folder}) includes ${header} (${target})\n")
      endif()
    endif()
  endforeach()
endforeach()

if(checked LESS 50)
  message(FATAL_ERROR "only ${checked} files of ${SRC_DIR} examined")
endif()
if(problems)
  message(FATAL_ERROR "includes against the layers (state < board < armies < camera, platform, "
                      "player < render < match < sim < league < frame < input < record < app):\n${problems}")
endif()
message(STATUS "${checked} files include only their own or lower layers "
               "(${exceptions_used} use of the allowed exception: ${allowed})")
