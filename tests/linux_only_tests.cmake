# The tests that need Linux itself, left out of the Windows build (each group
# with what it needs); what the behaviour is on Windows is tested by
# tests/windows/files_test.cpp.
set(QM_LINUX_ONLY_TESTS
  # FIFOs, sockets and device nodes as outputs and game files (mkfifo, mknod, AF_UNIX)
  app/lost_output app/output_devices files/trace_output_fifos files/checked_files_fifo files/game_file_fifos
  files/atomic_writer_fifos tools/check_picture_fifos tools/check_fifos tools/map_export_outputs tools/test_tool_fifos
  tools/web_tool_fifos app/save_state_fifo
  # signals sent to a running program (kill, SIGSTOP, SIGHUP)
  app/window_events
  # private mounts and swapped system calls that fail like a full or read-only disk
  files/atomic_writer_faults files/game_files_disk_faults world/converter_faults world/map_save_faults
  harness/key_recorder_disk_faults play/editor_save_permissions tools/web_tool_full_disk tools/new_tool_full_disk
  # POSIX permissions, another user (seteuid), resource limits (setrlimit) and the children's peak memory (getrusage)
  world/tile_map_user_limits tools/web_tool_memory files/game_file_permissions files/atomic_writer_permissions
  # the parent process, still running, by its id (getppid)
  files/atomic_writer_stale_links
  # writes through a shared memory map that leave the file times alone (mmap)
  script/script_cache_file_times files/checked_files_mapped
  # the window on a virtual X display, and the editors' client (Xvfb, xdotool, neovim)
  platform/sdl/window_gamepad app/run_ending_display app/editor_window app/state_panel_window app/save_keys_window app/rewind_window app/watch_window app/windowed_replay
  demo/demo_windowed tools/check_lsp_neovim)
set(QM_LINUX_ONLY_SUPPORT disk_faults other_user virtual_display windowed_game neovim_client)
list(JOIN QM_LINUX_ONLY_TESTS "|" QM_LINUX_ONLY_NAMES)
list(JOIN QM_LINUX_ONLY_SUPPORT "|" QM_LINUX_ONLY_SUPPORT_NAMES)
list(FILTER QM_TEST_SOURCES EXCLUDE REGEX "/tests/((${QM_LINUX_ONLY_NAMES})_test|support/(${QM_LINUX_ONLY_SUPPORT_NAMES}))\\.cpp$")
