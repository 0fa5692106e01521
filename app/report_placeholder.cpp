// Keeps the report library non-empty while its units arrive.
