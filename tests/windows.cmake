# The test files that the Windows build leaves out, each for a reason only a POSIX host has.
# (Tests of one host's own code are named *_posix_test.cc and *_win32_test.cc instead.)
set(KORVANT_POSIX_ONLY_TESTS
  # A POSIX shell itself: pipes into other tools, a program killed halfway with a signal,
  # resource limits (ulimit), a pseudo-terminal (script), Ansible, minisign's own program.
  e2e/ansible_playbook_test.cc
  e2e/install_log_killed_test.cc
  e2e/unlucky_host_test.cc
  pack/commands/build_progress_test.cc
  pack/commands/minisign_interop_test.cc
  # Names that differ in case only, and a name that is not UTF-8: a Windows folder holds
  # neither.
  e2e/pack_init_test.cc
  # The Debian package and the manual pages.
  shipping/debian_package_test.cc
  shipping/manual_pages_test.cc
  # A real terminal in tmux, a terminal's locale and charset.
  e2e/checked_install_terminal_test.cc
  e2e/english_demo_test.cc
  e2e/recorded_scenario_test.cc
  e2e/terminal_shell_test.cc
  pack/commands/password_prompt_test.cc
  screen/terminal_charset_test.cc
  screen/terminal_tmux_test.cc
  # The POSIX host itself: symbolic links planted by a hostile package or in the target,
  # FIFOs, change notifications, PATH search, fork, resource limits, signals, modes.
  dos/dos_links_test.cc
  dos/folder_names_test.cc
  dos/program_location_test.cc
  engine/block_unpacker_test.cc
  hostile/hostile_packages_test.cc
  install_log/uninstall_test.cc
  script/screen_session_test.cc
  system/config_files_test.cc
  system/directory_list_test.cc
  system/target_directories_test.cc
  # libFuzzer's corpus replay.
  fuzz/fuzz_replay_test.cc
)
set(KORVANT_POSIX_ONLY_SUPPORT
  support/latin2_locale.cc
  support/shell_command.cc
  support/tmux_checks.cc
  support/tmux_session.cc
)
