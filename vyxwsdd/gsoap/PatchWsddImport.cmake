# cmake -DIN=<gSOAP's wsdd.h> -DOUT=<copy in the build tree> -P PatchWsddImport.cmake
#
# Copies gSOAP's WS-Discovery import with the Types list declared as a plain string instead of a
# QName list: gSOAP normalises QNames on input and output ("a__1" arrives as "a__1:a__1", double
# blanks collapse), which would mangle the key/value entries that services carry in Types.
file(READ "${IN}" text)
set(original "typedef _QName wsdd__QNameListType;")
set(patched "typedef char* wsdd__QNameListType;")
string(FIND "${text}" "${original}" position)
if(position EQUAL -1)
    message(FATAL_ERROR "${IN} does not declare '${original}'; the Types list cannot be retyped")
endif()
string(REPLACE "${original}" "${patched}" text "${text}")
file(WRITE "${OUT}" "${text}")
