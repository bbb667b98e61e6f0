-- Version 3 -> 4: the step of a branch merged beside this one; it holds its place until then.
DO 0;
