# Properties of the discovered tests, read by ctest after the discovery's own list: every test
# runs on SDL's dummy video and audio drivers (a test that wants a display or a device sets its
# own), and carries one label, by what it costs:
#   slow    plays the whole show or much of it, or runs the art generator (a second or more);
#   program runs the built program, or the show in a display server, as a process;
#   quick   everything else: the edit-build-test loop's set (ctest --preset quick).
set(slow_tests [[^(AppFixture\.(TheShowEndsByItself|WithoutItsSoundtrack)|ArtGenerator\.|Soak\.|ShowSwitches\.|Mp3Decoder\.TheBuildsSoundtrack|PlayerFixture\.PauseSeekToTheStart|ViewerFixture\.(ASeekLands|PageDownInsidePartSix)|ShotReplay\.|TimelineFixture\.|SceneShots\.|SceneFiles\.|SoundtrackFixture\.TheReadyNotification|SoundtrackMaster\.TheBuildsSoundtrack)]])
set(program_tests [[^(ProgramOnADisplay|ProgramWithoutADisplay|ViewerOnADisplay|QuillonProgram|Capture|BadFiles|ShowEndings|PreloadFailure|WindowPresentation|SetupDialog|Golden|ArtCheck|DemoAppDialog|HeadlessRuns|LeakCheckAtExit)\.]])
foreach(test IN LISTS quillon_tests)
  if(test MATCHES "${slow_tests}")
    set(label slow)
  elseif(test MATCHES "${program_tests}")
    set(label program)
  else()
    set(label quick)
  endif()
  set_tests_properties("${test}" PROPERTIES LABELS ${label} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
