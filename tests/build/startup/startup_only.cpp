void StartupOnly() {}
