// The report door's program entry.
int main() { return 0; }
