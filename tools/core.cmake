# The screen-image tool: the source format reader and encoder (a library, so that tests can use
# them) and the compiler that turns console/images/<program>/*.img into C++ tables.
brmk_library(brmk_image_tool image_source.cpp image_encoder.cpp)
target_link_libraries(brmk_image_tool PUBLIC brmk_console)

add_executable(image_compiler image_compiler.cpp)
target_link_libraries(image_compiler PRIVATE brmk_image_tool)
brmk_warnings(image_compiler)

# brmk_add_images(<program>): compiles every console/images/<program>/*.img into the static
# library brmk_<program>_images. Its header is included as "<program>_images.h" and declares
# brmk::images::<Program>(int number) (the name capitalised: Brmksm, Bkfiler, Mkbktext, ...),
# which gives an empty image for a number that has no source.
function(brmk_add_images program)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/console/images/${program}/*.img)
  list(SORT sources)
  set(out ${PROJECT_BINARY_DIR}/generated/images/${program})
  add_custom_command(
    OUTPUT ${out}/${program}_images.h ${out}/${program}_images.cpp
    COMMAND image_compiler --program ${program} --output ${out} ${sources}
    DEPENDS image_compiler ${sources}
    COMMENT "Compiling the screen images of ${program}"
    VERBATIM)
  add_library(brmk_${program}_images STATIC ${out}/${program}_images.cpp ${out}/${program}_images.h)
  target_include_directories(brmk_${program}_images PUBLIC ${out} ${PROJECT_SOURCE_DIR})
  brmk_warnings(brmk_${program}_images)
endfunction()
