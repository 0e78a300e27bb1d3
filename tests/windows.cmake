# The test files that the Windows build leaves out, each for a reason only a POSIX host has.
# (Tests of one host's own code are named *_posix_test.cc and *_win32_test.cc instead.)
set(KORVANT_POSIX_ONLY_TESTS
  # They run programs through a shell command line (support/run_command.h).
  app/program_entry_test.cc
  e2e/ansible_playbook_test.cc
  e2e/catalogue_installation_test.cc
  e2e/checked_install_test.cc
  e2e/demo_install_test.cc
  e2e/install_log_e2e_test.cc
  e2e/pack_init_test.cc
  e2e/package_damage_test.cc
  e2e/recorded_scenario_test.cc
  e2e/shell_program_test.cc
  e2e/truncated_package_test.cc
  e2e/unattended_install_test.cc
  e2e/unlucky_host_test.cc
  hostile/hostile_packages_test.cc
  pack/commands/build_progress_test.cc
  pack/commands/minisign_interop_test.cc
  ui/installer_app_test.cc
  ui/overview_dialog_test.cc
  ui/screen_prompts_test.cc
  ui/unpack_dialog_test.cc
  # The Debian package and the manual pages.
  shipping/debian_package_test.cc
  shipping/manual_pages_test.cc
  # A real terminal in tmux, a terminal's locale and charset.
  e2e/english_demo_test.cc
  e2e/terminal_shell_test.cc
  pack/commands/password_prompt_test.cc
  screen/terminal_charset_test.cc
  screen/terminal_tmux_test.cc
  # The POSIX host itself: links, change notifications, PATH search, fork, resource limits,
  # FIFOs, signals.
  dos/dos_links_test.cc
  dos/folder_names_test.cc
  dos/program_location_test.cc
  engine/block_unpacker_test.cc
  install_log/uninstall_test.cc
  script/screen_session_test.cc
  startup/messages_catalog_test.cc
  startup/scenario_test.cc
  system/config_files_test.cc
  # Tests that call stat, chmod or mkfifo on host paths themselves, or run a shell script as
  # the external program.
  engine/output_writer_test.cc
  engine/progress_test.cc
  pack/commands/pack_extract_test.cc
  pack/manifest/manifest_test.cc
  system/directory_list_test.cc
  system/external_program_test.cc
  system/target_directories_test.cc
  # libFuzzer's corpus replay.
  fuzz/fuzz_replay_test.cc
)
set(KORVANT_POSIX_ONLY_SUPPORT
  support/installer_dist.cc
  support/latin2_locale.cc
  support/run_command.cc
  support/tmux_checks.cc
  support/tmux_session.cc
  support/tree_snapshot.cc
)
