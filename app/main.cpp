// Entry point of the `nivalor` executable; the wiring grows with the engine.
int main() { return 0; }
