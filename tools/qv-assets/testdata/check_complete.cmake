# Runs qv-assets on the complete fixture manifest and checks what it wrote.
# -DTOOL=<qv-assets> -DDATA=<this folder> -DOUT=<scratch folder>
file(REMOVE_RECURSE ${OUT})
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${TOOL} --manifest=${DATA}/manifest_complete.txt --tables=${DATA}/tables
                        --layouts=${DATA}/layouts --out=${OUT} --stamp=${OUT}/list.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qv-assets failed (${rc}): ${err}")
endif()
set(expected AssetBundles/Maps/stage_marsh.assetbundle AssetBundles/Maps/stage_cliff.assetbundle
             AssetBundles/Atlases/Frames.assetbundle)
foreach(model pet_listed pet_unlisted guide_trainer_bones guide_trainer guide_trainer_eye)
  string(MD5 digest ${model})
  list(APPEND expected AssetBundles/Characters/${digest}.ab)
endforeach()
file(STRINGS ${OUT}/list.txt written)
foreach(file ${expected})
  if(NOT EXISTS ${OUT}/${file} OR NOT file IN_LIST written)
    message(FATAL_ERROR "qv-assets did not write ${file}; it wrote: ${written}")
  endif()
endforeach()
list(LENGTH written count)
list(LENGTH expected want)
if(NOT count EQUAL want)
  message(FATAL_ERROR "qv-assets wrote ${count} files, not ${want}: ${written}")
endif()
