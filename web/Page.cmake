# The window game as a page: gravcart.html (web/shell.html: the canvas fills
# the window), .js, .wasm and .data (the text font, packed at the path the
# native game reads it from).
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(shell ${CMAKE_CURRENT_LIST_DIR}/shell.html)
set_target_properties(gravcart PROPERTIES SUFFIX .html)
target_link_options(gravcart PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # Debian's emscripten cannot minify the page above -O0.
  -sMINIFY_HTML=0
  --shell-file ${shell}
  --preload-file ${font}@${font})
set_property(TARGET gravcart APPEND PROPERTY LINK_DEPENDS ${font} ${shell})
