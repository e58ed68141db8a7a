# How the source checks read the tree: every file of its folders of code
# (cmake/SourceFolders.cmake of the tree checked, whatever a file's
# extension), read as a developer writes it, one statement at a time.
# A check includes this, fills KINDS and ALLOWED, and calls check_statements.
include("${SOURCE_DIR}/cmake/SourceFolders.cmake")

# Before a name: no letter, digit or underscore of a longer name. Before a
# free function: nor a member's "." or "->", nor a qualifier's "::" but the
# global one. Statements stand one a line, so no class takes a newline.
set(name_start "[^A-Za-z0-9_\n]")
set(free_start "[^A-Za-z0-9_.>:\n](::)?")
set(name_end "[^A-Za-z0-9_]")
# A call with an argument (a member declared "int system()" is none).
set(call "[ \t]*\\([ \t]*[^) \t\n]")
# A call up to the comma after its first argument, which may hold calls.
set(first_argument "[ \t]*\\(([^(),\n]|\\([^()\n]*\\))*,")
# A call of a single argument.
set(single_argument "[ \t]*\\(([^(),\n]|\\([^()\n]*\\))*\\)")
# Before a listed name that is not called: its address taken (an "&" after
# a type declares a reference), named
# qualified (a pointer or alias made of it, an argument passed on), or put
# in a macro's body; after it, no call nor a member of a variable of the
# same name. (CMake's expressions hold at most nine groups, so lists of
# names are written "a|b" and grouped once.)
set(named_start "([^A-Za-z0-9_>&]&[ \t]*(::|std::)?|${name_start}(::|std::)|#[ \t]*define[ \t][^\n]*[^A-Za-z0-9_.>:\n](::|std::)?)")
set(not_called "[ \t]*[^ \t(A-Za-z0-9_:.-]")

# The statements where any of these names (one list, "a|b") appears
# other than called: a call through it escapes the checks of the call.
function(named_pattern names out)
  set(${out} "${named_start}(${names})${not_called}" PARENT_SCOPE)
endfunction()

# Raw strings (R"delim(...)delim", which hold quotes and backslashes as
# they stand) made plain strings of their letters and digits, before
# anything else reads the code.
function(plain_raw_strings code out)
  set(done "")
  while(code MATCHES "(^|[^A-Za-z0-9_])(u8|u|U|L)?R\"([^()\\ \t\r\n\"]*)\\(")
    string(FIND "${code}" "${CMAKE_MATCH_0}" at)
    string(LENGTH "${CMAKE_MATCH_0}" opener)
    math(EXPR body_at "${at} + ${opener}")
    string(FIND "${CMAKE_MATCH_0}" "R\"" quote)
    math(EXPR before "${at} + ${quote}")
    string(SUBSTRING "${code}" 0 ${before} head)
    string(SUBSTRING "${code}" ${body_at} -1 rest)
    set(closer ")${CMAKE_MATCH_3}\"")
    string(FIND "${rest}" "${closer}" end)
    if(end EQUAL -1)
      # No raw string after all: its "R" is kept out of the next look.
      string(APPEND done "${head}_")
      math(EXPR past "${before} + 1")
      string(SUBSTRING "${code}" ${past} -1 code)
      continue()
    endif()
    string(SUBSTRING "${rest}" 0 ${end} body)
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" body "${body}")
    string(LENGTH "${closer}" closer_length)
    math(EXPR past "${end} + ${closer_length}")
    string(SUBSTRING "${rest}" ${past} -1 code)
    string(APPEND done "${head}\"${body}\"")
  endwhile()
  set(${out} "${done}${code}" PARENT_SCOPE)
endfunction()

# The file's code, one statement a line: raw strings made plain, escapes,
# digit separators, comments (a "//" in a string is none) and includes
# dropped, a directive ends a statement, lines joined, then broken at each
# ";", "{" and "}", so a call wrapped over lines reads as one. Brackets and
# backslashes go too, as they would change how CMake splits a list. In a
# string every character but a letter or digit becomes "_", and "_" starts
# it ("r" reads "_r"), so no word of a text reads as a name.
function(read_statements file out)
  file(READ "${file}" code)
  plain_raw_strings("${code}" code)
  string(ASCII 1 semicolon)
  string(REGEX REPLACE "\\\\\r?\n" " " code "${code}")
  string(REGEX REPLACE "\\\\." "_" code "${code}")
  string(REGEX REPLACE "([0-9A-Fa-f])'([0-9A-Fa-f])" "\\1\\2" code "${code}")
  string(REGEX REPLACE "'[^'\n]'" "0" code "${code}")
  string(REGEX REPLACE "[][\\]" " " code "${code}")
  string(REPLACE ";" "${semicolon}" code "${code}")
  string(REGEX MATCHALL "\"[^\"\n]*\"|//[^\n]*|/\\*[^*]*\\*+([^*/][^*]*\\*+)*/|[^\"/]+|[\"/]" parts "\n${code}")
  set(code "")
  foreach(part IN LISTS parts)
    if(part MATCHES "^/[/*]")
      string(APPEND code " ")
    elseif(part MATCHES "^\"")
      string(REGEX REPLACE "[^A-Za-z0-9]" "_" part "${part}")
      string(REGEX REPLACE "^_(.*)_$" "\"_\\1\"" part "${part}")
      string(APPEND code "${part}")
    else()
      string(APPEND code "${part}")
    endif()
  endforeach()
  string(REGEX REPLACE "\n[ \t]*#[ \t]*include[^\n]*" "\n" code "${code}")
  string(REGEX REPLACE "(\n[ \t]*#[^\n]*)" "\\1${semicolon}" code "${code}")
  string(REGEX REPLACE "[\r\n\t]" " " code "${code}")
  string(REGEX REPLACE "[${semicolon}{}]" "\n " code "${code}")
  set(${out} "\n ${code}\n" PARENT_SCOPE)
endfunction()

# The prefix of a call through std::filesystem in the tree's statements
# (an alias or a using made in one header reaches every file that includes
# it): its name, "fs", every alias of it or of an alias, and nothing at all
# once the tree uses the namespace or names of it.
function(filesystem_prefix statements out)
  set(names "filesystem|fs")
  set(known "")
  while(NOT names STREQUAL known)
    set(known "${names}")
    string(REGEX MATCHALL "namespace[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*([A-Za-z0-9_]*[ \t]*::[ \t]*)*(${known})${name_end}"
           aliases "${statements}")
    foreach(alias ${aliases})
      string(REGEX REPLACE "namespace[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" alias "${alias}")
      if(NOT "|${names}|" MATCHES "\\|${alias}\\|")
        string(APPEND names "|${alias}")
      endif()
    endforeach()
  endwhile()
  set(prefix "${name_start}(std::)?(${names})::")
  if(statements MATCHES "using[ \t]+(namespace[ \t]+)?(::)?(std::)?filesystem")
    set(prefix "(${prefix}|${free_start})")
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

# Reads every file of the tree's folders but the ALLOWED, against KINDS (a
# list of what, the pattern a statement matches, and what it must then not
# match, or NONE), as made by the macro named by KINDS_OF_FILE, called with
# each file's statements in `statements`, its name in `relative` and the
# tree's prefix of std::filesystem in `fs`. Fails naming each file, what it
# does and the statement, or touches STAMP.
function(check_statements heading)
  set(count 0)
  set(tree "")
  foreach(folder ${SOURCE_DIRS})
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*")
    foreach(relative ${files})
      read_statements("${SOURCE_DIR}/${relative}" read_${count})
      set(file_${count} "${relative}")
      string(APPEND tree "${read_${count}}")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
  filesystem_prefix("${tree}" fs)
  set(broken "")
  set(index 0)
  while(index LESS count)
    set(relative "${file_${index}}")
    set(statements "${read_${index}}")
    math(EXPR index "${index} + 1")
    if(relative IN_LIST ALLOWED)
      continue()
    endif()
    cmake_language(CALL ${KINDS_OF_FILE})
    set(kinds ${KINDS})
    while(kinds)
      list(POP_FRONT kinds what pattern unless)
      if(NOT statements MATCHES "${pattern}")
        continue()
      endif()
      string(REGEX MATCHALL "[^\n]*(${pattern})[^\n]*" hits "${statements}")
      foreach(hit ${hits})
        if(unless STREQUAL "NONE" OR NOT hit MATCHES "${unless}")
          string(STRIP "${hit}" hit)
          string(REGEX REPLACE "  +" " " hit "${hit}")
          string(APPEND broken "  ${relative}: ${what}: ${hit}\n")
          break()
        endif()
      endforeach()
    endwhile()
  endwhile()
  if(broken)
    message(FATAL_ERROR "${heading}:\n${broken}")
  endif()
  file(TOUCH "${STAMP}")
endfunction()
