# The tests that need Linux itself, left out of the Windows build (each group
# with what it needs); what the behaviour is on Windows is tested by
# tests/windows/files_test.cpp.
set(QM_LINUX_ONLY_TESTS
  # FIFOs, sockets and device nodes as outputs and game files (mkfifo, mknod, AF_UNIX)
  app/lost_output app/output_special_files files/trace_output files/checked_files
  files/game_files files/game_file_reads tools/check_pictures tools/check_tool tools/map_export_outputs
  tools/test_tool app/save_state_fifo
  # signals sent to a running program (kill, SIGSTOP, SIGHUP)
  app/window_events
  # private mounts and swapped system calls that fail like a full or read-only disk
  files/atomic_writer files/game_files_faults world/converter_faults world/map_save_faults harness/key_recorder_disk_faults
  play/editor_save tools/web_tool
  # POSIX permissions, another user (seteuid) and resource limits (setrlimit)
  world/tile_map tools/new_tool
  # writes through a shared memory map that leave the file times alone (mmap)
  script/script_cache script/long_script
  # the fuzzers' found inputs fed through FIFOs and devices
  reliability/fuzz_found
  # the window on a virtual X display, and the editors' client (Xvfb, xdotool, neovim)
  platform/sdl/window_gamepad app/run_ending_display app/editor_window app/state_panel_window app/save_keys_window app/rewind_window app/watch_window app/windowed_replay
  demo/demo_windowed tools/check_lsp_neovim)
set(QM_LINUX_ONLY_SUPPORT disk_faults file_edits other_user virtual_display windowed_game neovim_client)
list(JOIN QM_LINUX_ONLY_TESTS "|" QM_LINUX_ONLY_NAMES)
list(JOIN QM_LINUX_ONLY_SUPPORT "|" QM_LINUX_ONLY_SUPPORT_NAMES)
list(FILTER QM_TEST_SOURCES EXCLUDE REGEX "/tests/((${QM_LINUX_ONLY_NAMES})_test|support/(${QM_LINUX_ONLY_SUPPORT_NAMES}))\\.cpp$")
