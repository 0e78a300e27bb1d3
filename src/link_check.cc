// Built from every object of one or more libraries and the libraries they declare, nothing
// more: that it links at all is its purpose. It is never run.

int main() { return 0; }
