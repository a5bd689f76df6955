// Resident code that calls start-up code: the link must refuse this.
void StartupOnly();
extern "C" void ResidentCaller() { StartupOnly(); }
