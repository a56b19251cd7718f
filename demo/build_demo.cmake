# Builds the demo game folder: compiles the scripts under demo/scripts into
# ScrBin and packs each staged folder into its archive.
#   cmake -DCOMPILER=... -DPACKER=... -DSOURCE=demo -DOUT=game -P build_demo.cmake
file(REMOVE_RECURSE ${OUT}/stage)
file(GLOB scripts ${SOURCE}/scripts/*.gks)
execute_process(COMMAND ${COMPILER} -o ${OUT}/stage/Sys/ScrBin ${scripts} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo scripts did not compile")
endif()
file(GLOB archives LIST_DIRECTORIES true ${OUT}/stage/*)
foreach(dir ${archives})
  get_filename_component(name ${dir} NAME)
  execute_process(COMMAND ${PACKER} -o ${OUT}/ZOR_${name}.fpk --dir ${dir} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "demo archive ${name} could not be packed")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT}/stage)
