# Lesson pictures painted by ze_lessongen from the scenes in lessons/: the two
# microscope diagrams carry their part outlines in their EXIF data. The folder
# ":/images/microscope" must hold only the three lesson pictures, since the
# lesson index is a file's place in that folder.
set(_ldir ${CMAKE_CURRENT_SOURCE_DIR}/lessons)
set(_lout ${ZE_RES_DIR}/lessons)

function(_ze_lesson scene out alias)
  cmake_parse_arguments(L "" "THUMB;W;H" "BYPRODUCTS" ${ARGN})
  string(REGEX REPLACE "#.*$" "" src "${scene}")
  set(outs ${_lout}/${out})
  set(extra "")
  if(L_THUMB)
    list(APPEND outs ${_lout}/${L_THUMB})
    set(extra --thumb ${_lout}/${L_THUMB} ${L_W} ${L_H})
  endif()
  add_custom_command(OUTPUT ${outs}
    BYPRODUCTS ${L_BYPRODUCTS}
    COMMAND ${ZE_TOOL_ENV} $<TARGET_FILE:ze_lessongen> ${_ldir}/${scene} ${_lout}/${out} ${extra}
    DEPENDS ze_lessongen ${_ldir}/${src} VERBATIM)
  ze_add_resource("images/microscope/${alias}" ${_lout}/${out})
  if(L_THUMB)
    ze_add_resource("images/microscope/thumbnail/${alias}" ${_lout}/${L_THUMB})
  endif()
endfunction()

# The diagrams also leave their probe points (picture pixels) for the tests.
_ze_lesson(compound.json compound.png "Compound Microscope.png"
  THUMB compound_thumb.png W 480 H 608 BYPRODUCTS ${_lout}/compound.probes.json)
_ze_lesson(stereo.json stereo.png "Stereo Microscope.png"
  THUMB stereo_thumb.png W 480 H 480 BYPRODUCTS ${_lout}/stereo.probes.json)
_ze_lesson("camera.json#picture" camera.png "Digital Camera.png"
  THUMB camera_thumb.png W 794 H 480)
foreach(step 1a 1b 2a 2b 3a 3b 4a 4b)
  set(out step_${step}.jpg)
  add_custom_command(OUTPUT ${_lout}/${out}
    COMMAND ${ZE_TOOL_ENV} $<TARGET_FILE:ze_lessongen> "${_ldir}/camera.json#${step}" ${_lout}/${out}
    DEPENDS ze_lessongen ${_ldir}/camera.json VERBATIM)
  ze_add_resource("images/microscope/camera/${step}.jpg" ${_lout}/${out})
endforeach()
