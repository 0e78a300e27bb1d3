// Built from every object of the readers, the engine and the system changes and nothing
// above them: that it links at all is its purpose. It is never run.

int main() { return 0; }
