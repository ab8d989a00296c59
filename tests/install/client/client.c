/* A front end in C as small as it gets: runs the analysis of the directory
 * given (Names.dat and its input data file) through the installed engine
 * and exits 0 when the analysis completed. */
#include <korva/korva.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  int status;
  if (argc != 2 || chdir(argv[1]) != 0) {
    fprintf(stderr, "usage: client DIR (an existing directory)\n");
    return 2;
  }
  if (strcmp(KORVA_VERSION_STRING, KORVA_EXPECTED_VERSION) != 0) {
    fprintf(stderr, "client: header version %s, expected %s\n", KORVA_VERSION_STRING,
            KORVA_EXPECTED_VERSION);
    return 3;
  }
  /* Any other request touches nothing and answers at once. */
  if (IKORVA(KORVA_REQUEST_RUN + 1) != KORVA_STATUS_UNKNOWN_REQUEST) {
    fprintf(stderr, "client: a request other than a run was not refused\n");
    return 4;
  }
  status = IKORVA(KORVA_REQUEST_RUN);
  printf("client: korva %s, status %d\n", KORVA_VERSION_STRING, status);
  return status == KORVA_STATUS_OK ? 0 : 1;
}
