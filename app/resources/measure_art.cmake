# Measurement artwork made by the build: the greyed twins of the bar icons
# (files/images/measure/<name>.svg gives ":/images/measure/<name>_disable.svg")
# and the pictures of the frame-pattern picker (":/images/measure/border/N.png").
set(_mdir ${CMAKE_CURRENT_SOURCE_DIR}/files/images/measure)
set(_mout ${ZE_RES_DIR}/measure)

foreach(icon line arrow shape text pen sticker border crop select undo redo compare ruler guides)
  set(out ${_mout}/${icon}_disable.svg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${ZE_TOOL_ENV} $<TARGET_FILE:ze_svggrey> ${_mdir}/${icon}.svg ${out}
    DEPENDS ze_svggrey ${_mdir}/${icon}.svg VERBATIM)
  ze_add_resource("images/measure/${icon}_disable.svg" ${out})
endforeach()

set(_bouts "")
foreach(i RANGE 9)
  list(APPEND _bouts ${_mout}/border/${i}.png)
endforeach()
add_custom_command(OUTPUT ${_bouts}
  COMMAND ${ZE_TOOL_ENV} $<TARGET_FILE:ze_borderpatterns> ${_mout}/border
  DEPENDS ze_borderpatterns ${CMAKE_SOURCE_DIR}/app/core/zeborderstyle.h VERBATIM)
foreach(i RANGE 9)
  ze_add_resource("images/measure/border/${i}.png" ${_mout}/border/${i}.png)
endforeach()

# The slide sticker's resource name is fixed by the picker's order and by the
# paths stored in pictures; its source keeps a plainer file name.
ze_add_resource("images/measure/sticker/31_specimen.svg"
  ${CMAKE_CURRENT_SOURCE_DIR}/stickers/slide_sample.svg)
