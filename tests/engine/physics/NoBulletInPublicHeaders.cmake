# Fails when one of HEADERS includes a Bullet header or names a Bullet type:
# game code includes them, and Bullet stays inside engine/physics.
foreach(header IN LISTS HEADERS)
  file(STRINGS ${header} lines REGEX "#include <(bt|Bullet|LinearMath)|(^|[^A-Za-z0-9_])bt[A-Z]")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${header}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Bullet in a public header of engine_physics:${found}")
endif()
