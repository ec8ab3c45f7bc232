# Writes OUTPUT, a C++ source that holds the bytes of the form resource INPUT as the
# constant ox::form_resources::UNIT. Run by ox_form_resources at build time.
file(READ "${INPUT}" hex HEX)
get_filename_component(name "${INPUT}" NAME)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line, each as a character literal.
set(bytes "")
foreach(offset RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${offset} 32 line)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," line "${line}")
  string(APPEND bytes "\n    ${line}")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${name} by cmake/EmbedFormResource.cmake; do not edit.
#include <string_view>

namespace ox::form_resources {

namespace {
constexpr char kText[] = {${bytes}};
}  // namespace

extern const std::string_view ${UNIT};
constinit const std::string_view ${UNIT}{kText, ${size}};

}  // namespace ox::form_resources
")
# Rewritten only when it changed, so an unchanged resource compiles nothing again.
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.tmp")
