# cmake -DIN=FILE -DOUT=FILE -P embed_text.cmake: writes FILE's text as one C++ raw string literal,
# for `constexpr const char* x =` followed by an #include of OUT. Left alone when unchanged.
file(READ "${IN}" text)
string(FIND "${text}" ")florimo_text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw string's end marker")
endif()
file(WRITE "${OUT}.new" "R\"florimo_text(${text})florimo_text\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
